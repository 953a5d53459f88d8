#pragma once

// Shared fixtures of the services tests: a temporary folder, a store backed by a real file
// (so a test can tell a flushed write from a pending one) and a recording sound device with
// a few sound files to resolve.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/store/KeyValueStore.h"

namespace services_test {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mw_services_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Installs a file-backed store as the shared one; `onDisk()` reopens the file to see only
// what was flushed.
class FileStoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::KeyValueStore::setInstance(eng::KeyValueStore::openFile(storePath()));
    }
    void TearDown() override { eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory()); }
    std::string storePath() const { return folder_.file("store.txt"); }
    std::unique_ptr<eng::KeyValueStore> onDisk() const {
        return eng::KeyValueStore::openFile(storePath());
    }

    TempFolder folder_;
};

// Adds a recording sound device and resolvable sound files to the file store.
class SoundFixture : public FileStoreFixture {
  protected:
    void SetUp() override {
        FileStoreFixture::SetUp();
        std::filesystem::create_directories(folder_.path() / "sounds");
        for (const char* name :
             {"BGM_Title.mp3", "BGM_InGame.mp3", "SE_Button.mp3", "SE_Door.mp3", "SE_Scream.mp3"})
            std::ofstream(folder_.path() / "sounds" / name) << "x";
        auto& files = eng::FileUtils::getInstance();
        oldRoot_ = files.getResourceRoot();
        oldPaths_ = files.getSearchPaths();
        files.setResourceRoot(folder_.path().string());
        files.setSearchPaths({"sounds"});
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        recorder = backend.get();
        eng::AudioEngine::getInstance().setBackend(std::move(backend));
        recorder->clearEvents();
    }
    void TearDown() override {
        eng::AudioEngine::getInstance().setBackend(nullptr);
        eng::FileUtils::getInstance().setResourceRoot(oldRoot_);
        eng::FileUtils::getInstance().setSearchPaths(oldPaths_);
        FileStoreFixture::TearDown();
    }
    std::string soundPath(const std::string& name) const {
        return eng::FileUtils::getInstance().fullPathForFilename(name);
    }

    eng::RecordingAudioBackend* recorder = nullptr;

  private:
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
};

}  // namespace services_test
