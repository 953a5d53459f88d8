/*
 * Replaces shared engine state before each test and puts back the resource root, search paths and
 * log sink afterwards. SetUp builds a temporary sound folder, then installs a fresh store, audio
 * backend and log sink; tests drive the harness and read the recorder, fakeHost and logLines.
 */
#pragma once

// A headless engine with recording sound, an in-memory store, a fake host, captured log
// lines and a resource root holding only the preloaded sounds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/SoundManager.h"
#include "host/fake/FakeHost.h"

namespace app_test {

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw_app_XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer and the
        // pattern cannot be const.
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "sounds");
        for (const char* name : {"BGM_Title.mp3", "BGM_InGame.mp3", "SE_Button.mp3", "SE_Door.mp3"})
            std::ofstream(root_ / "sounds" / name) << "x";
        auto& files = eng::FileUtils::getInstance();
        oldRoot_ = files.getResourceRoot();
        oldPaths_ = files.getSearchPaths();
        files.setResourceRoot(root_.string());
        files.setSearchPaths({});

        eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
        // Dropped here so that the next getInstance builds a manager with the new store and
        // backend in place.
        SoundManager::destroyInstance();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // Taken before the move, which leaves backend empty; the engine owns the object from then
        // on.
        recorder = backend.get();
        eng::AudioEngine::getInstance().setBackend(std::move(backend));
        recorder->clearEvents();

        oldSink_ =
            eng::setLogSink([this](eng::LogLevel, std::string_view tag, std::string_view message) {
                logLines.push_back(std::string(tag) + ": " + std::string(message));
            });
    }
    void TearDown() override {
        // The sink captures this, so it must be gone before the fixture is destroyed.
        eng::setLogSink(std::move(oldSink_));
        SoundManager::destroyInstance();
        eng::AudioEngine::getInstance().setBackend(nullptr);
        auto& files = eng::FileUtils::getInstance();
        files.setResourceRoot(oldRoot_);
        files.setSearchPaths(oldPaths_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string soundPath(const std::string& name) const {
        return (root_ / "sounds" / name).lexically_normal().string();
    }
    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : logLines) {
            // Searching backwards from position 0 can match only at the start. Lines have the form
            // "tag: message", so the prefix has to begin with the tag.
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        }
        return found;
    }

    eng::TestHarness harness;
    host::FakeHost fakeHost;
    eng::RecordingAudioBackend* recorder = nullptr;
    std::vector<std::string> logLines;

  private:
    std::filesystem::path root_;
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
    eng::LogSink oldSink_;
};

}  // namespace app_test
