#include "SaxParser.h"

#include <libxml/parser.h>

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

// libxml2 reports parse errors through these; one log line per problem is enough, the
// caller logs the file that failed.
void onError(void*, const char* message, ...) {
    Log::error("XML: %s", message);
}

}  // namespace

bool SaxParser::parse(const std::string& path) {
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = 0;
    handler.startElement = onStart;
    handler.endElement = onEnd;
    handler.characters = onText;
    handler.error = onError;
    handler.fatalError = onError;
    ParseState state{delegate_};
    int result = xmlSAXUserParseFile(&handler, &state, path.c_str());
    if (result != 0) {
        Log::error("cannot parse XML file %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
