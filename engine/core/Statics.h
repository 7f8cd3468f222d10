#pragma once
// Static state that outlives scenes, put back to its program-start values in one place. Every
// class that keeps such state registers its reset once, by kind:
//   Level    the state of one level (a drive): put back when a level's scene starts fresh, and
//            readable after the level until then (the menu's debriefing reads it)
//   Session  state that every scene load keeps (the menu's choices, the last result, this run's
//            reports): put back only when the whole program starts over (tests)
// A class registers from its header, so that every program using the class registers it:
//   static inline const bool staticsRegistered_ =
//       Statics::registerReset(StaticsKind::Level, "Game", &Game::resetStatics);
// (a registrar object in the class's source file would be dropped by the linker with the rest
// of an object file that nothing else in the program calls into).
#include <string>
#include <vector>

namespace velmora {

enum class StaticsKind { Level, Session };

class Statics {
  public:
    using Reset = void (*)();
    // Always true, so that a static member's initialiser can register.
    static bool registerReset(StaticsKind kind, const char* owner, Reset reset);
    // Every registered reset of one kind, in the order registered.
    static void reset(StaticsKind kind);
    // Every kind: the state the program started with.
    static void resetAll();
    // The owners registered for a kind, in the order registered.
    static std::vector<std::string> owners(StaticsKind kind);
};

} // namespace velmora
