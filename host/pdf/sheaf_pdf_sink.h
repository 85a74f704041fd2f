// Where the PDF writer's bytes go. The writer never opens or names files:
// the caller decides where the bytes land (a file written aside and moved
// into place when complete, memory for tests).
#pragma once

#include <string>
#include <string_view>

class ISheafPdfSink {
  public:
    virtual ~ISheafPdfSink() = default;
    // Takes the next bytes of the file; false when they could not be kept
    // (disk full, file closed), which ends the write as a failure.
    virtual bool Write(std::string_view bytes) = 0;
};

// Keeps the whole file in memory.
class CSheafPdfMemorySink : public ISheafPdfSink {
  public:
    bool Write(std::string_view bytes) override {
        bytes_ += bytes;
        return true;
    }
    const std::string& Bytes() const { return bytes_; }

  private:
    std::string bytes_;
};
