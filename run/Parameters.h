#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "run/MinMaxParameter.h"

// The difficulty table of endless runs. Every read draws a fresh value for
// the current progress; nothing is cached.
class Parameters : public Singleton<Parameters> {
public:
    std::vector<MinMaxParameter> parameters;  // set by the scene

    void OnCreate() override;
    // Throws std::logic_error "Parameter \"{name}\" does not exist !".
    static float SampleParameter(const std::string& name);
    static const MinMaxParameter& Get(const std::string& name);

private:
    static inline std::map<std::string, const MinMaxParameter*> m_parameters;
};
