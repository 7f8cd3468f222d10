/*
 * Forwards name, tag and transform to the owning object and routines to the engine, and delivers
 * OnEnable and OnDisable when the enabled flag changes. enabledCalled_ is shared with the engine,
 * so the two callbacks stay paired whichever side triggers them. The forwarding accessors need an
 * owner, which a copied component lacks until it is attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace velmora {

Component::~Component() {
    // The index is -1 when the component is not registered. Asking exists() first keeps instance()
    // from creating a new engine during teardown.
    if (registryIndex_ >= 0 && Engine::exists()) Engine::instance().unregisterComponent(this);
}

Transform& Component::transform() const {
    return owner_->transform;
}
const std::string& Component::name() const {
    return owner_->name;
}
const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return owner_->tag == t;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && !pendingDestroy_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before Awake or on an inactive object only the flag changes; the engine delivers OnEnable
    // once it awakes or activates the component.
    if (!owner_ || !awoken_ || !owner_->activeInHierarchy()) return;
    Engine& e = Engine::instance();
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        guarded(this, "OnEnable", [&] { OnEnable(); });
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        guarded(this, "OnDisable", [&] { OnDisable(); });
    }
    (void)e;
}

Coroutine Component::StartCoroutine(Routine routine) {
    return Engine::instance().startRoutine(this, std::move(routine));
}
void Component::StopCoroutine(Coroutine c) {
    if (c) Engine::instance().stopRoutine(c.id);
}
void Component::StopAllCoroutines() {
    Engine::instance().stopRoutinesOf(this);
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The result is allocated with malloc, hence the free below; on failure the mangled name is
    // used.
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    if (auto p = out.rfind("::"); p != std::string::npos) out = out.substr(p + 2);
    return out;
}

} // namespace velmora
