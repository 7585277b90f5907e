#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/HttpClient.h"
#include "runtime/Loop.h"
#include "runtime/RuntimeScope.h"
#include "runtime/Storage.h"

namespace {

using Paths = std::vector<std::filesystem::path>;

Paths installPlaces() { return rt::Storage::installPlaces("aventura", "x.pkg"); }

// The loop and the client belong to whoever made them: a scope without its own reaches the
// enclosing one's, a scope with its own reaches that, and what a scope made goes with it.
TEST(RuntimeScope, TheLoopAndTheClientAreTheNearestScopesAndGoWithIt) {
  rt::ManualClock clock;
  {
    rt::RuntimeScope scope;
    const rt::Loop madeInside(clock, 30);
    EXPECT_EQ(&rt::Loop::current(), &madeInside);
  }
  EXPECT_FALSE(rt::Loop::exists());

  rt::Loop outerLoop(clock, 30);
  rt::HttpClient outerClient(outerLoop);
  {
    rt::RuntimeScope scope;
    EXPECT_EQ(&rt::Loop::current(), &outerLoop);
    EXPECT_EQ(&rt::HttpClient::current(), &outerClient);
    const rt::HttpClient ownClient(outerLoop);
    EXPECT_EQ(&rt::HttpClient::current(), &ownClient);
    {
      const rt::Loop innerLoop(clock, 60);
      EXPECT_EQ(&rt::Loop::current(), &innerLoop);
    }
    EXPECT_EQ(&rt::Loop::current(), &outerLoop);
  }
  EXPECT_EQ(&rt::HttpClient::current(), &outerClient);
  EXPECT_EQ(&rt::Loop::current(), &outerLoop);
}

// A scope starts in the folders around it; where it sends them is its own and ends with it.
TEST(RuntimeScope, FoldersStartAsTheEnclosingScopesAndItsChangesGoWithIt) {
  rt::Storage::redirectInstallFolder("/outer");
  rt::Storage::redirectPrivateFolder("/outer-private");
  {
    rt::RuntimeScope scope;
    EXPECT_EQ(installPlaces(), Paths{"/outer/x.pkg"});
    EXPECT_EQ(rt::Storage::privateFolder("o", "a").folder(), "/outer-private");
    rt::Storage::redirectInstallFolder("/inner");
    rt::Storage::redirectPrivateFolder("/inner-private");
    EXPECT_EQ(installPlaces(), Paths{"/inner/x.pkg"});
    EXPECT_EQ(rt::Storage::privateFolder("o", "a").folder(), "/inner-private");
  }
  EXPECT_EQ(installPlaces(), Paths{"/outer/x.pkg"});
  EXPECT_EQ(rt::Storage::privateFolder("o", "a").folder(), "/outer-private");
  rt::Storage::redirectInstallFolder({});
  rt::Storage::redirectPrivateFolder({});
}

}  // namespace
