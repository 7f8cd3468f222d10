#pragma once
// Plays named clips on its object and the object's children, one clip at a time, advancing with
// game time in Update (so it stands still while the game is paused and while the component is
// disabled).
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <string>
#include <utility>
#include <vector>

namespace velmora {

class Animation : public Component {
  public:
    std::string clip;              // the default clip: Play() with no name, and at Start
    bool playAutomatically = true; // plays the default clip at Start
    float speed = 1;               // clip seconds per game second

    // Adds or replaces the clip under `name` (the clip's own name when empty).
    void AddClip(AnimationClipPtr c, const std::string& name = "");
    void RemoveClip(const std::string& name);
    AnimationClip* GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(clips_.size()); }

    // Starts the clip (the default clip when `name` is empty) from its beginning; a clip that
    // is already playing goes on where it is. False when there is no such clip.
    bool Play(const std::string& name = "");
    void Stop(); // leaves the pose where it is
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const { return playing_; }
    const std::string& playingClip() const { return current_; }

    // Seconds into the current clip, before wrapping.
    float time() const { return time_; }
    void setTime(float t) { time_ = t; }
    // Poses the objects as the current clip is at the current time.
    void Sample();

    Animation() = default;
    Animation(const Animation& o);
    void Start() override;
    void Update() override;

  private:
    void bind();
    float wrappedTime(const AnimationClip& c) const;

    std::vector<std::pair<std::string, AnimationClipPtr>> clips_;
    std::string current_;
    AnimationClipPtr currentClip_;
    float time_ = 0;
    bool playing_ = false;
    std::vector<Ref<GameObject>> targets_; // per track of the current clip
};

} // namespace velmora
