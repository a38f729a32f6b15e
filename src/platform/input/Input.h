// What the user is doing this frame: one pointer (a finger or the mouse), the keyboard and a
// horizontal steering axis. The backend reports events as they come (Press/Move/Release...);
// at the start of each frame this system turns them into the frame's state, which game code
// reads through the static queries for the whole frame. A press and a release between two
// frames still give one frame with both edges. An input script, if one is given, plays its
// events at the start of their frames, exactly as if the backend had reported them.
// Pointer positions are pixels from the bottom left of the screen.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Vec2.h"
#include "platform/input/FrameScript.h"
#include "platform/input/KeyCode.h"

#include <array>
#include <optional>
#include <string>

namespace engine {

class Input : public EngineSystem {
 public:
  // ---- Read by game code: this frame's state

  // The pointer went down / is down / came up in this frame.
  static bool GetPointerDown();
  static bool GetPointer();
  static bool GetPointerUp();
  static Vec2 GetPointerPosition();
  // How far the pointer moved while down since the last frame (zero in the frame it lands).
  static Vec2 GetPointerDelta();

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // -1 (left) to 1 (right): the arrow keys and the gamepad stick together. A and D are not
  // steering keys: in the game scene they load the previous and the next stage.
  static float GetSteerAxis();

  // ---- Written by the backend, as events come

  static void PressPointer(Vec2 position);
  static void MovePointer(Vec2 position);
  static void ReleasePointer(Vec2 position);
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  // The gamepad's horizontal stick, -1 to 1, after its dead zone.
  static void SetSteerStick(float value);
  // The screen in pixels (portrait 720 × 1280 until the backend says otherwise).
  static void SetScreenSize(Vec2 pixels);
  static Vec2 GetScreenSize();

  // ---- Scripted input

  static void SetScript(FrameScript script);
  // Reads and sets the script in `file`; false (logged) when it cannot be read.
  static bool LoadScript(const std::string& file);
  // True once every event of the script has been played (and when there is none).
  static bool IsScriptDone();

  FramePhase Phase() const override { return FramePhase::Input; }
  void RunPhase() override;

 private:
  struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
    // Edges reported since the last frame started.
    bool pressed = false;
    bool released = false;

    void Press();
    void Release();
    void Latch();
  };

  static Input& Current();
  void PlayScriptFrame();

  Button pointer_;
  Vec2 pointerPosition_;
  Vec2 pointerLastFrame_;
  Vec2 pointerDelta_;
  std::array<Button, kKeyCodeCount> keys_{};
  float stick_ = 0.0f;
  Vec2 screenSize_{720.0f, 1280.0f};

  std::optional<FrameScript> script_;
  size_t scriptNext_ = 0;
  int scriptFrame_ = 0;
};

}  // namespace engine
