#include "app/Autopilot.h"

#include "core/App.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "run/Bobble.h"
#include "run/HoopSpawner.h"

void Autopilot::BeforeFrame(long frame) {
    if (frame - lastTapFrame_ < MIN_FRAMES_BETWEEN_TAPS) return;
    if (!WantsTap()) return;
    engine::Vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    engine::Input::QueuePointer(engine::PointerAction::Down, centre);
    engine::Input::QueuePointer(engine::PointerAction::Up, centre);
    lastTapFrame_ = frame;
    ++taps_;
}

bool Autopilot::WantsTap() const {
    App::State state = App::GetState();
    if (state == App::State::WaitForStart) return true;
    if (state != App::State::Playing || !Bobble::i || !HoopSpawner::i) return false;
    IHoop* hoop = HoopSpawner::i->GetCurrentHoop();
    if (!hoop) return false;
    engine::Vec3 ball = Bobble::i->transform().position();
    engine::Vec2 v = Bobble::i->Body() ? Bobble::i->Body()->velocity() : engine::Vec2{};
    // Keep above the hoop until close, then let the ball drop in.
    float hoopY = dynamic_cast<engine::Component*>(hoop)->transform().position().y;
    float dx = hoop->GetX() - ball.x;
    if (dx > 1.5f) return ball.y < hoopY + 1.0f && v.y < 0;
    return false;
}
