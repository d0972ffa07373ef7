// The computer's search in a Web Worker of its own (search-worker.js loads this module): the
// rules and the content only, no drawing. Each request the game posts is answered with the move
// the same search would find in the game itself.
#include <emscripten.h>

#include <string>

#include "core/Assets.h"
#include "core/Log.h"
#include "haAIController.h"
#include "haResourceManager.h"

extern "C" {

// One request of haAIController's, answered; the answer stays valid until the next request.
EMSCRIPTEN_KEEPALIVE const char* ha_web_search(const char* request) {
    static std::string answer;
    answer = haAIController::Answer(request);
    return answer.c_str();
}
}

int main() {
    eng::Log::setSink([](eng::LogPriority priority, const std::string& line) {
        emscripten_log(priority == eng::LogPriority::Error ? EM_LOG_CONSOLE | EM_LOG_ERROR : EM_LOG_CONSOLE,
                       "search: %s", line.c_str());
    });
    eng::Assets::setRoot("/assets");
    for (const char* file : haResourceManager::kContentFiles)
        if (!eng::Assets::exists(file)) eng::Log::error("content file %s is missing; no search can be answered", file);
    // Loaded before the first request, so that no answer waits for the content.
    haResourceManager::Instance();
    return 0;
}
