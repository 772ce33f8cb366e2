#include "engine/SynthVoice.h"

void SynthVoice::resetVoice() noexcept
{
    active = false;
    note = -1;
    velocity = 0.0f;
    carrier1Phase = carrier2Phase = modulatorPhase = 0.0;
    carrier1Out = modulatorOut = carrier1OutPrev = modulatorOutPrev = 0.0;
    tameStateL = tameStateR = 0.0;
    carrierNoise = modulatorNoise = 0.0;
    ampStage = ampIdle;
    ampLevel = 0.0;
    modStage = modIdle;
    modLevel = 0.0;
    stealFade = 1.0;
    stealFadeRemaining = 0;
    tailActive = false;
    glideTargetHz = glideCurrentHz = 0.0;
    gliding = false;
}
