/*
 * Registers the first application as the shared one; a second is logged but not registered, and
 * its destruction leaves the first in place.
 */
#include "scene/Application.h"

#include "core/Log.h"

namespace eng {
namespace {

Application* current = nullptr;

}  // namespace

Application::Application() {
    ENG_CHECK(current == nullptr, "a second application was created; the first stays the shared one");
    if (!current) current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::shared() { return current; }

}  // namespace eng
