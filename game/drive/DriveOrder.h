#pragma once
// The order of the drive's work within each frame, one row per stage, earliest first. Every
// drive class with per-frame work returns its stage from executionOrder(); within a stage they
// run in the order they were added. Components outside the drive (the player's tools, the UI)
// keep the engine's default 0 and run before all of it, on the state the last frame left.
namespace velmora::game {

struct DriveOrder {
    enum : int {
        // ThrottleManager: the levers become the applied speed every car moves by this frame.
        throttle = 100,
        // SplineWalker (every car, the stopper, other trains), trainRotation: things move.
        movement = 200,
        // Game: the train's front, the distance to the mark and the stop, from where the cars
        // now stand.
        hub = 300,
        // SpeedManager, SignalManager, MessageSystem, TimingManager, InputController,
        // CompletionManager, CameraManager, DoorsOpen, CalculateFrameRate: they read the train as
        // it now stands, and what the hub made of it.
        readers = 400,
        // RainStreaks: effects that go with the camera, placed where this frame's views left it.
        effects = 900,
    };
};

} // namespace velmora::game
