#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/PerRun.h"
#include "run/MinMaxParameter.h"

// The difficulty table of endless runs. Every read draws a fresh value for
// the current progress; nothing is cached.
class Parameters : public Singleton<Parameters> {
public:
    std::vector<MinMaxParameter> parameters;  // set by the scene

    void OnCreate() override;
    // Throws std::logic_error "Parameter \"{name}\" does not exist !".
    static float SampleParameter(std::string_view name);
    static const MinMaxParameter& Get(std::string_view name);

private:
    static inline engine::PerRun<std::map<std::string, const MinMaxParameter*, std::less<>>> m_parameters;
};
