#pragma once
#include <filesystem>
#include <memory>

#include "support/HeadlessStage.h"

namespace rt {
class HttpClient;
}
class Main;

namespace bench {

// The real application on a headless stage with the packages as built, a private folder of its
// own (removed afterwards) and the manual clock of the tests. The window opens first; start()
// then makes the application, so what the bare window costs can be measured between the two.
class BenchApp {
 public:
  BenchApp(int width, int height, bool softwareRenderer = false);
  void start();
  ~BenchApp();
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;

  testsupport::HeadlessStage& headless() { return h_; }
  // After start().
  Main& main() { return *main_; }

 private:
  std::filesystem::path privateFolder_;
  testsupport::HeadlessStage h_;
  std::unique_ptr<rt::HttpClient> http_;
  std::shared_ptr<Main> main_;
};

}  // namespace bench
