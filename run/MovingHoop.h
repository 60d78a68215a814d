#pragma once
#include <cmath>

#include "run/Hoop.h"

// A hoop whose ring slides to and fro along a rail. The slider carries the
// tilt; the ring moves in the slider's frame.
template <class T>
class MovingHoop : public Hoop<T> {
public:
    engine::GameObject* slider = nullptr;
    engine::SpriteRenderer* line = nullptr;
    float bound = 2;
    float factor = 1;

    void OnUpdate() override {
        // It slides from the frame after it was taken out: a new one is first
        // updated then, and one from the pool waits as long, so where it
        // comes from never shifts the run by a frame.
        if (App::GetState() == App::State::Pause || engine::Time::frameCount() == this->enabledFrame) return;
        MoveHoop(factor);
        float p = GetMovingParameter();
        if ((factor > 0 && p > bound) || (factor <= 0 && p < -bound)) factor = -factor;
    }

    IHoop::Pose GetPose() const override {
        IHoop::Pose p = Hoop<T>::GetPose();
        p.slider = &slider->transform();
        p.parameter = GetMovingParameter();
        p.factor = factor;
        p.bound = bound;
        return p;
    }

    void SetFromAbstract(const AbstractHoop& abstractHoop) override {
        Hoop<T>::SetFromAbstract(abstractHoop);
        MoveTiltToSlider();
        SetBound(abstractHoop.bound);
        float m = MissDistance();
        this->trigger->transform().localPosition = {abstractHoop.fromRight ? -(m + 3) : m + 3, 0, 0};
        const std::string& d = abstractHoop.startDirection;
        float speed = abstractHoop.speed;
        if (d == "random") factor = engine::Random::Value() > 0.5f ? speed : -speed;
        else if (d == "up" || d == "right") factor = speed;
        else factor = -speed;
        float rate = abstractHoop.startPosition;
        if (rate < -999) rate = 2 * engine::Random::Value() - 1;
        SetStartPosition(rate);
    }

protected:
    virtual void MoveHoop(float f) = 0;
    virtual float GetMovingParameter() const = 0;
    virtual void SetStartPosition(float rate) = 0;

    void OnEnabled() override {
        Hoop<T>::OnEnabled();
        line->SetEnabled(true);
    }
    void OnDisabled() override {
        Hoop<T>::OnDisabled();
        line->SetEnabled(false);
        line->color.a = 0.5f;
    }

    void SetRandom() override {
        Hoop<T>::SetRandom();
        MoveTiltToSlider();
        SetBound(2);
        this->trigger->transform().localPosition = {MissDistance() + 3, 0, 0};
        float s = Parameters::SampleParameter("Moving Hoop Speed");
        factor = engine::Random::Value() > 0.5f ? s : -s;
        SetStartPosition(2 * engine::Random::Value() - 1);
    }

    void OnFadeStep(float alpha) override { line->color.a = alpha; }

private:
    void MoveTiltToSlider() {
        slider->transform().SetRotationZ(this->hoop->transform().rotationZ());
        this->hoop->transform().localEulerAngles = {0, 0, 0};
    }
    void SetBound(float b) {
        bound = b;
        line->transform().localScale.y = 2 * bound + 1;
    }
    // How far the miss area keeps from the rail. The rail's angle in degrees
    // goes into the sine as it is, which is how the layout was tuned.
    float MissDistance() const {
        float l = std::fmod(line->transform().rotationZ(), 360.0f);
        if (l < 0) l += 360;
        return std::max(2.0f, (bound + 0.5f) * std::fabs(std::sin(l)));
    }
};
