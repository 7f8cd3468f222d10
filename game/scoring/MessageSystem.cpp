#include "game/scoring/MessageSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/drive/Game.h"
#include "game/frontend/SelectLanguage.h"
#include "game/scoring/CompletionManager.h"
#include "game/services/Guard.h"

#include <algorithm>
#include <string>

namespace velmora::game {
namespace {

void anchor(Text* t, Vector2 at) {
    if (!t) return;
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) rt->anchoredPosition = at;
}

bool known(int q) {
    return q >= 1 && q <= 22;
}

} // namespace

Routine MessageSystem::Initialize() {
    if (GameObject* g = GameObject::Find("messageText")) messageText = g->GetComponent<Text>();
    co_await nextFrame();
    if (messageText) messageText->text.clear();
    messageDisplayed = false;
    queue.clear();
    queued.clear();
    shown.clear();
    initialized = true;
}

void MessageSystem::messageQueue(int q) {
    guard(this, "messageQueue", [&] {
        if (!known(q)) return;
        if (!Game::isRunning) return;
        const priorities p = kind[q].priority;
        if (p == medium)
            std::erase_if(queue, [](int m) { return known(m) && kind[m].priority == low; });
        else if (p == high)
            queue.clear();
        // A message on screen is blanked at once; its time still runs out before the next.
        if ((p == medium || p == high) && messageDisplayed && messageText) messageText->text.clear();
        if ((Game::hint == 0 || Game::freeRoamActive) && q != 5 && q != 11 && q != 13) return;
        queue.push_back(q);
        queued.push_back(q);
        Log::info("message " + std::to_string(q) + " queued: " + std::string(kind[q].phrase));
    });
}

void MessageSystem::Update() {
    if (!initialized) return;
    if (!queue.empty() && !messageDisplayed) {
        const int next = queue.front();
        queue.pop_front();
        showMessage(next);
    }
}

void MessageSystem::showMessage(int index) {
    if (!known(index)) return;
    if (messageText) {
        messageText->text = SelectLanguage::messageTranslate(std::string(kind[index].phrase));
        messageText->color = colors[kind[index].color];
    }
    shown.push_back(index);
    onScreen = index;
    StartCoroutine(hudMessage(index));
    messageDisplayed = true;
}

Routine MessageSystem::hudMessage(int a) {
    Text* text = messageText;
    anchor(text, {0, -200});
    if (a == 5) anchor(text, {0, -500});
    if (a == 11 || a == 13) {
        anchor(text, {0, a == 11 ? -200.0f : -500.0f});
        if (InputController* hud = Game::inputController) {
            if (hud->CameraHUD) hud->CameraHUD->gameObject()->SetActive(false);
            if (hud->TextMenu) hud->TextMenu->SetActive(false);
        }
    }
    co_await seconds(kind[a].duration);
    anchor(messageText, {0, -200});
    if (messageText) messageText->text.clear();
    messageDisplayed = false;
    onScreen = 0;
    if (a == 11 && Game::completionManager) Game::completionManager->endGame(2);
    if (a == 13 && Game::completionManager) Game::completionManager->endGame(3);
}

void MessageSystem::resetStatics() {
    queue.clear();
    messageText = nullptr;
    messageDisplayed = false;
    onScreen = 0;
    queued.clear();
    shown.clear();
}

} // namespace velmora::game
