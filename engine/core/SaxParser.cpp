#include "SaxParser.h"

#include <libxml/parser.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Log.h"

namespace eng {
namespace {

struct ParseState {
    SaxDelegate* delegate;
};

void onStart(void* ctx, const xmlChar* name, const xmlChar** attributes) {
    auto* state = static_cast<ParseState*>(ctx);
    if (state->delegate)
        state->delegate->startElement(ctx, reinterpret_cast<const char*>(name), reinterpret_cast<const char**>(attributes));
}

void onEnd(void* ctx, const xmlChar* name) {
    auto* state = static_cast<ParseState*>(ctx);
    if (state->delegate) state->delegate->endElement(ctx, reinterpret_cast<const char*>(name));
}

void onText(void* ctx, const xmlChar* text, int length) {
    auto* state = static_cast<ParseState*>(ctx);
    if (state->delegate) state->delegate->textHandler(ctx, reinterpret_cast<const char*>(text), length);
}

// libxml2 reports each problem through these as a printf format and its arguments; one log
// line per problem, and the caller then logs the file that failed.
void onProblem(void*, const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::string text(message);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    Log::error("XML: %s", text.c_str());
}

}  // namespace

bool SaxParser::parse(const std::string& path) {
    // Tried here first: libxml2 would report a file it cannot open on stderr, past the log.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        Log::error("cannot open XML file %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::fclose(file);
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.startElement = onStart;
    handler.endElement = onEnd;
    handler.characters = onText;
    handler.warning = onProblem;
    handler.error = onProblem;
    handler.fatalError = onProblem;
    ParseState state{delegate_};
    int result = xmlSAXUserParseFile(&handler, &state, path.c_str());
    if (result != 0) {
        Log::error("cannot parse XML file %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
