#pragma once

namespace engine { class Runtime; }

// Registers the stored objects of the run that pools create by class name:
// the four hoop kinds and the three swish bursts.
void RegisterRunTemplates(engine::Runtime& runtime);
