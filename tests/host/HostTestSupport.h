/*
 * Swaps in a log sink that copies tag and text into owned strings, and puts the previous sink back
 * on destruction. The previous sink gets nothing meanwhile, so nested captures must end in reverse
 * order.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace host_test {

struct LogLine {
    std::string tag;
    std::string message;
};

// Captures every log line while alive.
class CapturedLog {
  public:
    CapturedLog() {
        // The sink keeps this, so the object must stay where it was built.
        old_ = eng::setLogSink([this](eng::LogLevel, std::string_view tag, std::string_view text) {
            lines.push_back({std::string(tag), std::string(text)});
        });
    }
    ~CapturedLog() { eng::setLogSink(std::move(old_)); }
    std::vector<std::string> messagesTagged(const std::string& tag) const {
        std::vector<std::string> found;
        for (const LogLine& line : lines) {
            if (line.tag == tag)
                found.push_back(line.message);
        }
        return found;
    }

    std::vector<LogLine> lines;

  private:
    eng::LogSink old_;
};

}  // namespace host_test
