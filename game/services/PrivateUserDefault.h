#pragma once

// Typed access to the game's stored settings and best scores. Every key carries the product
// prefix; every write is flushed at once so progress survives the app being killed.

#include <string>
#include <vector>

class PrivateUserDefault {
  public:
    // "Vespermoorlander_" + name.
    static std::string getKeyName(const std::string& name);
    // `format` formatted with `n`, then prefixed.
    static std::string getKeyName(const char* format, int n);

    // Reads of already prefixed keys.
    static bool getValue(const std::string& key, bool defaultValue);
    static int getValue(const std::string& key, int defaultValue);
    // Stored as 32 bits: the default is narrowed and the result sign-extended.
    static long long getValue(const std::string& key, long long defaultValue);
    static float getValue(const std::string& key, float defaultValue);
    static std::string getValue(const std::string& key, const std::string& defaultValue);
    // Without these a string literal would pick the bool overloads.
    static std::string getValue(const std::string& key, const char* defaultValue);

    // Writes of already prefixed keys, each followed by a flush.
    static void setValue(const std::string& key, bool value);
    static void setValue(const std::string& key, int value);
    // Only the low 32 bits are kept.
    static void setValue(const std::string& key, long long value);
    static void setValue(const std::string& key, float value);
    static void setValue(const std::string& key, const std::string& value);
    static void setValue(const std::string& key, const char* value);

    static bool getSound();
    static void setSound(bool on);
    static int getPlayCount();
    static void setPlayCount(int count);
    // Seconds since 1970-01-01 UTC; 0 when never opened.
    static int getLastViewDateMoreApps();
    static void setLastViewDateMoreApps(int seconds);
    static int getCurrentStage();
    static void setCurrentStage(int stage);
    // 0 on a fresh installation (the stage select treats it as stage 1).
    static int getUnlockedStage();
    static void setUnlockedStage(int stage);
    static int getSelectionMode();
    static void setSelectionMode(int mode);
    // Rank 1 to 3.
    static long long getNormalBestScore(int rank);
    static void setNormalBestScore(int rank, long long score);
    static long long getPremiumBestScore(int rank);
    static void setPremiumBestScore(int rank, long long score);
    // Ranks 1 to scores.size() of a table, written together in one flush: a kill part-way
    // through a rank-by-rank update would leave a score lost or doubled.
    static void setNormalBestScores(const std::vector<long long>& scores);
    static void setPremiumBestScores(const std::vector<long long>& scores);

    static constexpr const char* kPrefix = "Vespermoorlander";
};
