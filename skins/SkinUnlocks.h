#pragma once
#include "core/Singleton.h"
#include "run/Bobble.h"

// The skin unlock rules. This first version only keeps the run's highest
// count of bounces on one hoop; the rules themselves come with the skins.
class SkinUnlocks : public Singleton<SkinUnlocks> {
public:
    void OnCreate() override {
        Neuron::OnCreate();
        Bobble::onHoopBounces = [this](int bounces) { CheckHoopBounces(bounces); };
    }
    ~SkinUnlocks() override { Bobble::onHoopBounces = nullptr; }

    void CheckHoopBounces(int bounces) {
        if (bounces > mostHoopBounces) mostHoopBounces = bounces;
    }
    int MostHoopBounces() const { return mostHoopBounces; }

private:
    int mostHoopBounces = 0;
};
