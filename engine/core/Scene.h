#pragma once
// Scenes are made by builders registered under their names ("MainMenu", "Route1" ...).
// LoadScene takes effect at the end of the frame; objects kept with DontDestroyOnLoad survive.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string n) : name_(std::move(n)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return roots_; }

  private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    friend void DontDestroyOnLoad(GameObject*);
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    static void registerBuilder(const std::string& name, Builder builder);
    static bool hasBuilder(const std::string& name);
    // Asks for the scene to be loaded at the end of this frame.
    static void LoadScene(const std::string& name);
    static Scene& activeScene();
    static const std::string& activeSceneName() { return activeScene().name(); }
    // Scene that keeps objects across loads.
    static Scene& persistentScene();
    static bool isBuilding() { return building_; }
    static void forEachRoot(const std::function<void(GameObject&)>& fn);

    // Engine side: performs a pending load; true when one happened.
    static bool applyPendingLoad();
    // Builds `name` at once (tests and start-up).
    static void loadNow(const std::string& name);
    static void resetStatics();

  private:
    static inline std::map<std::string, Builder> builders_;
    static inline std::unique_ptr<Scene> active_;
    static inline std::unique_ptr<Scene> persistent_;
    static inline std::string pending_;
    static inline bool hasPending_ = false;
    static inline bool building_ = false;
};

} // namespace velmora
