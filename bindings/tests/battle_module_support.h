// What the battle module tests share: a script host with the module opened,
// the sample tables of the bundle loaded once per process from a working
// directory of the tests' own, and the error texts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "battle/base.h"
#include "bindings/battle_module.h"
#include "script_errors.h"
#include "script_host.h"
#include "temp_dir.h"

namespace battle_module_testing {

using bindings_testing::argError;
using bindings_testing::invalidSelf;
using bindings_testing::kWhere;

// The library's logger writes "zb_log.txt" into the current directory, so
// the tests run in a directory of their own; the tables come from the
// sample bundle, with battle parameters that make hits land.
class TablesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<lumira_testing::WorkingDir>();
        CorvaneBattle::setWorkingPath(LUMIRA_SOURCE_DIR "/bundle/");
        CorvaneBattle::initMapInfo("");
        CorvaneBattle::setBattleParam(1001, 300, 10, 1000, 900, 0, 0, 0);
        CorvaneBattle::setBattleParam(1002, 50, 1000, 0, 0, 0, 0, 0);
        CorvaneBattle::setBattleParam(1004, 1000, 1000, 500, 1000, 1500, 0, 0);
        CorvaneBattle::setBattleParam(1006, 900, 1100, 0, 0, 0, 0, 0);
        CorvaneBattle::setBattleParam(1010, 1000, 1000, 1000, 1000, 1000, 1000, 1000);
    }
    void TearDown() override { dir_.reset(); }

private:
    std::unique_ptr<lumira_testing::WorkingDir> dir_;
};

// A script host with the battle module, as the launch opens it.
class BattleModuleTest : public ::testing::Test {
protected:
    BattleModuleTest() { tolua_CorvaneBattle_open(host.L()); }

    // The native object behind a script global's handle.
    template <class T>
    T* native(const char* global) {
        lua_getglobal(host.L(), global);
        T* p = static_cast<T*>(tolua_tousertype(host.L(), -1, nullptr));
        lua_pop(host.L(), 1);
        return p;
    }

    bindings_testing::ScriptHost host;
};

}  // namespace battle_module_testing
