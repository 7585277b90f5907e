#pragma once
// A picture slider on a headless stage, its pages taken from a loaded package plus a few test
// pictures of known sizes, optionally inside a container scaled like the application's layers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../kit/LayoutFixture.h"
#include "ScreenFixture.h"
#include "components/multimediaslider/MultimediaSliderItemMC.h"
#include "components/multimediaslider/MultimediaSliderMC.h"
#include "managers/AssetManager.h"
#include "runtime/Picture.h"
#include "runtime/Storage.h"
#include "runtime/Surface.h"
#include "shell/Application.h"
#include "shell/ApplicationClasses.h"
#include "support/HeadlessStage.h"

namespace slidertest {

constexpr const char* kPackage = AssetManager::MACRO1_ASSETS;

inline rt::PicturePtr solidPicture(double width, double height) {
  auto pixels = rt::makeArgbSurface(static_cast<int>(width), static_cast<int>(height));
  SDL_FillRect(pixels.get(), nullptr, 0xFF3080C0);
  rt::PictureInfo info;
  info.width = width;
  info.height = height;
  return rt::Picture::fromSurface(std::move(pixels), info);
}

class SliderFixture : public ::testing::Test {
 protected:
  testsupport::HeadlessStage h{1024, 768};
  // Fresh services and install folder for each test, gone with it.
  Application application{h.loop()};
  std::shared_ptr<rt::Container> layer = std::make_shared<rt::Container>();
  std::vector<std::string> events;

  void SetUp() override {
    AssetManager::init();
    ApplicationClasses::bind(AssetManager::library().classes());
    rt::Storage::redirectInstallFolder(std::filesystem::current_path());
    AssetManager::loadAssets(kPackage);
    ASSERT_TRUE(screentest::tickUntilLoaded(h, kPackage));
    rt::PackageContents test;
    test.name = "slider_test";
    test.symbols.emplace_back("test_wide.png", solidPicture(300, 100));
    test.symbols.emplace_back("test_tall.png", solidPicture(100, 200));
    test.symbols.emplace_back("test_square.png", solidPicture(50, 50));
    test.symbols.emplace_back("test/box", kittest::filledRect(602, 416));
    test.symbols.emplace_back("test/empty", kittest::clipOf(1, "", {}));
    rt::Keyframe holder = kittest::placed("test/empty", "holder_mc");
    holder.mask = "mask_mc";
    test.symbols.emplace_back(
        "test_slider_mc", kittest::clipOf(1, "MultimediaSliderMC",
                                          {kittest::placed("test/box", "base_mc"), holder, kittest::placed("test/box", "mask_mc")}));
    test.symbols.emplace_back(MultimediaSliderMC::ITEM_LINKAGE,
                              kittest::clipOf(1, "MultimediaSliderItemMC", {kittest::placed("test/box", "base_mc")}));
    ASSERT_FALSE(AssetManager::library().join(std::move(test)).has_value());
    h.stage().addChild(layer);
  }

  // A slider of the given pages at (x, y) of a layer scaled by `scale`, set up and enabled.
  std::shared_ptr<MultimediaSliderMC> makeSlider(const std::vector<std::string>& pages, double scale = 1, double x = 0,
                                                 double y = 0) {
    layer->setScale(scale);
    auto slider = std::dynamic_pointer_cast<MultimediaSliderMC>(AssetManager::library().createClip("test_slider_mc"));
    EXPECT_TRUE(slider);
    if (!slider) return nullptr;
    slider->setPosition(x, y);
    layer->addChild(slider);
    for (const char* type :
         {MultimediaSliderMC::ON_SLIDE_BEGIN, MultimediaSliderMC::ON_SLIDE_END, MultimediaSliderMC::ON_INDEX_CHANGED}) {
      slider->addEventListener(type, [this, raw = slider.get()](rt::Event& e) {
        events.push_back(e.type() == MultimediaSliderMC::ON_INDEX_CHANGED ? "index " + std::to_string(raw->currentItemIndex())
                                                                         : e.type());
      });
    }
    slider->init(kPackage, pages);
    slider->enable();
    return slider;
  }

  // Press at a display point, move by dx display pixels with a tick in between, release.
  void dragBy(rt::Point start, double dx) {
    h.stage().pointerDown(start);
    h.tick();
    h.stage().pointerMove({start.x + dx, start.y});
    h.tick();
    h.stage().pointerUp({start.x + dx, start.y});
  }
  // Lets every slide end.
  void settle() { h.advanceTime(600); }

  // The pages the holder shows, as indices of the slider's pages.
  static std::vector<std::size_t> shownPages(const MultimediaSliderMC& slider) {
    std::vector<std::size_t> out;
    auto holder = slider.child<rt::Container>("holder_mc");
    for (const auto& child : holder->children()) {
      for (std::size_t i = 0; i < slider.numPages(); ++i) {
        if (slider.page(i) == child) out.push_back(i);
      }
    }
    return out;
  }
};

}  // namespace slidertest
