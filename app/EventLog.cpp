#include "app/EventLog.h"

#include <string>

#include "core/Challenge.h"
#include "core/App.h"
#include "core/Neuron.h"
#include "engine/Time.h"
#include "run/Stats.h"

namespace {
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') { out += '\\'; out += c; }
        else if (static_cast<unsigned char>(c) < 0x20) { char b[8]; std::snprintf(b, sizeof b, "\\u%04x", c); out += b; }
        else out += c;
    }
    return out + "\"";
}
}  // namespace

void EventLog::Write(const Neuron::Raise& r) const {
    if (!out_) return;
    std::FILE* out = out_;
    {
        std::string arg = "null";
        switch (r.event) {
            case Neuron::Event::PassHoop: arg = std::to_string(r.swish); break;
            case Neuron::Event::GameOver: arg = Quoted(GameOverTypeName(r.type)); break;
            case Neuron::Event::NewGame: if (r.challenge) arg = Quoted(r.challenge->Name()); break;
            default: break;
        }
        std::fprintf(out, "{\"frame\":%llu,\"time\":%.2f,\"event\":\"%s\",\"arg\":%s,\"state\":\"%s\",\"score\":%d}\n",
                     static_cast<unsigned long long>(engine::Time::frameCount()), double(engine::Time::time()),
                     Neuron::EventName(r.event), arg.c_str(), App::StateName(App::GetState()),
                     // A new run has no points yet, whatever the last one left on the counter.
                     r.event == Neuron::Event::NewGame || !Stats::i ? 0 : Stats::i->GetScore());
        // One line at a time, so a pipe (skyloop --events | tee) sees each event as it happens.
        std::fflush(out);
    }
}
