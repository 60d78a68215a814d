#pragma once
#include "core/Singleton.h"

// The skin unlock rules. This first version only keeps the run's highest
// count of bounces on one hoop; the rules themselves come with the skins.
class SkinUnlocks : public Singleton<SkinUnlocks> {
public:
    void CheckHoopBounces(int bounces) {
        if (bounces > mostHoopBounces) mostHoopBounces = bounces;
    }
    int MostHoopBounces() const { return mostHoopBounces; }

private:
    int mostHoopBounces = 0;
};
