#pragma once
#include <string>

namespace eng {

// Receives the events of one parse. Attributes come as libxml2 gives them:
// an alternating name/value array ending with a null entry, or null when there are none.
class SaxDelegate {
public:
    virtual ~SaxDelegate() = default;
    virtual void startElement(void* ctx, const char* name, const char** attributes) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* text, int length) = 0;
};

class SaxParser {
public:
    void setDelegate(SaxDelegate* delegate) { delegate_ = delegate; }
    // Parses a whole file; false (with a log line naming it) when it cannot be opened or is not well-formed.
    bool parse(const std::string& path);

private:
    SaxDelegate* delegate_ = nullptr;
};

}  // namespace eng
