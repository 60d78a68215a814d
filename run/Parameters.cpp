/*
 * Indexes the scene's entries by name, then samples them at the number of hoops spawned so far.
 * OnCreate has to fill the map before a lookup can succeed.
 */
#include "run/Parameters.h"

#include <stdexcept>

#include "run/HoopSpawner.h"

void Parameters::OnCreate() {
    Neuron::OnCreate();
    m_parameters->clear();
    for (const auto& p : parameters) {
        // Sample divides by scoreMax - scoreMin.
        if (p.type == MinMaxParameter::Type::Score && p.scoreMax == p.scoreMin)
            throw std::invalid_argument("Parameter \"" + p.name + "\" needs scoreMax different from scoreMin");
        // The map points into the vector, which must not reallocate afterwards.
        if (!m_parameters->emplace(p.name, &p).second)
            throw std::invalid_argument("Parameter \"" + p.name + "\" is defined twice");
    }
}

const MinMaxParameter& Parameters::Get(std::string_view name) {
    auto it = m_parameters->find(name);
    if (it == m_parameters->end()) throw std::logic_error("Parameter \"" + std::string(name) + "\" does not exist !");
    return *it->second;
}

float Parameters::SampleParameter(std::string_view name) {
    const MinMaxParameter& p = Get(name);
    return p.Sample(HoopSpawner::GetHoopsSpawned());
}
