#pragma once
// A headless runtime with a memory store and scripted input (support/reset_each_test.cpp puts
// the engine back around every test).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/runtime.h"
#include "platform/store/store.h"

namespace zd::test {

class RuntimeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.setStore(&store);
    rt.addModule(&input);
  }
  void TearDown() override { rt.shutdown(); }
  // Registers a one-step scene and loads it; the first frame opens it.
  void openScene(const std::string& name, SceneStep build) {
    rt.scenes().registerScene(name, std::move(build));
    rt.scenes().loadScene(name);
    rt.frame(kDt);
  }
  void frames(int n) { rt.runFrames(n, kDt); }

  static constexpr float kDt = 1.0f / 60.0f;
  Runtime rt;
  MemoryStore store;
  ScriptedInput input;
};

}  // namespace zd::test
