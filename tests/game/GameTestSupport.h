#pragma once
// Shared by the game tests: a private data folder and preference store per test, and every
// registered static of the game put back to its program-start value.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velmora::gametest {

void resetGameStatics();

class PrefsTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Log::closeFile();
        Log::setQuiet(true);
        Application::setPersistentDataPath(dir.string());
        PlayerPrefs::open((dir / "prefs.sqlite").string());
        resetGameStatics();
    }
    void TearDown() override {
        PlayerPrefs::close();
        PlayerPrefs::open("");
        resetGameStatics();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

} // namespace velmora::gametest
