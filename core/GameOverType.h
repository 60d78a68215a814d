#pragma once

// How a run ended.
enum class GameOverType { Success, CanContinue, Fail };

const char* GameOverTypeName(GameOverType type);
