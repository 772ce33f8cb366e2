/*
 * Per-sample chorus, delay and reverb. Each struct owns its delay lines and filter state and
 * rewrites one stereo sample in place on each process call, so results depend on the whole call
 * history. The chorus and delay read their lines at fractional positions with the same four-point
 * cubic. They recompute their one-pole coefficients from the sample rate on every call. The reverb
 * feeds a pre-delay and a chain of allpasses into eight damped, Hadamard-mixed feedback lines. Its
 * prepare must run before process.
 */
#pragma once

// Straightforward per-sample forms of the chorus, delay and reverb: every one-pole coefficient with
// expf and every line gain with powf at every sample, written independently of the engine records.
// The tests hold the engine's cached-coefficient records bit-identical to these; the benchmark times
// them for comparison.

#include <algorithm>
#include <cmath>
#include <vector>

namespace zevratest
{
struct LiteralChorus
{
    // 4096 is a power of two, so every index wraps with & 4095 rather than a modulo.
    float lineL[4096] {}, lineR[4096] {};
    int writeIndex = 0;
    double lfoPhase = 0.0;
    float smoothedDepth = 0.0f, lastTapL = 0.0f, lastTapR = 0.0f, highPassStateL = 0.0f, highPassStateR = 0.0f;

    // Reads delay samples behind writeIndex with a four-point Catmull-Rom cubic between p1 and p2
    // (t = 0 gives p1 exactly). For example, with writeIndex 5 and delay 10.25, the position is
    // 4090.75, so i = 4090 and t = 0.75. The neighbours of index 0 wrap round to 4095.
    float read (const float* line, double delay) const
    {
        double position = writeIndex - delay;
        if (position < 0.0)
            position += 4096;
        const int i = (int) position;
        const float t = (float) (position - i);
        const float p0 = line[(i - 1) & 4095], p1 = line[i & 4095], p2 = line[(i + 1) & 4095], p3 = line[(i + 2) & 4095];
        return ((((p1 - p2) * 1.5f + (p3 - p0) * 0.5f) * t + (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3)) * t + (p2 - p0) * 0.5f) * t + p1;
    }

    void process (float& left, float& right, float rate, float depth, float mix, double sampleRate)
    {
        const float sr = (float) sampleRate;
        const double twoPi = 2.0 * M_PI;
        // One-pole smoothing of depth. At 48 kHz the coefficient is about 0.0258 per sample.
        smoothedDepth += (depth - smoothedDepth) * (1.0f - expf (-1256.636f / sr));
        // The line is written before it is read. It takes the input plus 0.15 of the previous
        // sample's tap, and this happens even when the wet path below is skipped.
        lineL[writeIndex] = lastTapL * 0.15f + left;
        lineR[writeIndex] = lastTapR * 0.15f + right;
        const double increment = rate * twoPi / sampleRate;

        // Below this depth the sample passes through dry. The LFO phase and write index still
        // advance below, so the modulation stays in step when the depth comes back.
        if (! (smoothedDepth < 0.0001f))
        {
            const double base = sampleRate * 0.001 * smoothedDepth;
            const double swing = sampleRate * 0.007 * smoothedDepth;
            // A delay of at least one sample once depth is above 0.001. At depth 1 and 48 kHz,
            // base is 48 and swing is 336, so the swing's low half (down to -288) is held at 1.
            const double floor = smoothedDepth > 0.001f ? 1.0 : 0.0;
            const double delayL = std::max (swing * sin (lfoPhase) + base, floor);
            // The right channel's LFO runs a quarter period ahead of the left.
            const double delayR = std::max (swing * sin (lfoPhase + M_PI / 2.0) + base, floor);
            const float tapL = read (lineL, delayL);
            const float tapR = read (lineR, delayR);
            lastTapL = tapL;
            lastTapR = tapR;
            // A high-pass made by subtracting a one-pole low-passed copy of the tap from the tap.
            const float h = 1.0f - expf (-502.65442f / sr);
            highPassStateL += (tapL - highPassStateL) * h;
            highPassStateR += (tapR - highPassStateR) * h;
            left = (tapL - highPassStateL) * mix + (1.0f - mix) * left;
            right = (tapR - highPassStateR) * mix + (1.0f - mix) * right;
        }

        lfoPhase += increment;
        while (lfoPhase >= twoPi)
            lfoPhase -= twoPi;
        writeIndex = (writeIndex + 1) & 4095;
    }
};

struct LiteralDelay
{
    std::vector<float> bufferL, bufferR;
    int writeIndex = 0;
    float feedbackStateL = 0.0f, feedbackStateR = 0.0f, smoothedDelaySamples = 0.0f;

    // A zero length leaves process doing nothing. Otherwise the delay time is capped at length
    // minus 4 samples.
    explicit LiteralDelay (int length) : bufferL ((size_t) length), bufferR ((size_t) length) {}

    float read (const std::vector<float>& buffer, float delay) const
    {
        const int n = (int) buffer.size();
        float position = (float) writeIndex - delay;
        if (position < 0.0f)
            position += (float) n;
        const int i = (int) position;
        const float t = position - (float) i;
        // Adding n before the modulo keeps i - 1 from going negative when i is 0.
        const float p0 = buffer[(size_t) ((i - 1 + n) % n)], p1 = buffer[(size_t) (i % n)];
        const float p2 = buffer[(size_t) ((i + 1) % n)], p3 = buffer[(size_t) ((i + 2) % n)];
        return ((((p1 - p2) * 1.5f + (p3 - p0) * 0.5f) * t + (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3)) * t + (p2 - p0) * 0.5f) * t + p1;
    }

    void process (float& left, float& right, float timeSeconds, float feedback, float mix, double sampleRate)
    {
        if (bufferL.empty())
            return;

        const int n = (int) bufferL.size();
        const float sr = (float) sampleRate;
        // The dry input is stored first. When the wet path runs, this slot is rewritten with the
        // input plus the filtered feedback.
        bufferL[(size_t) writeIndex] = left;
        bufferR[(size_t) writeIndex] = right;

        if (! (mix < 0.001f))
        {
            const float x = (float) ((double) timeSeconds * sampleRate);
            // The delay is clamped to [1, n - 4] samples, which keeps the cubic's p3 behind the
            // write position. For example, 0.5 s at 48 kHz is 24000 samples; with n = 20000 it
            // becomes 19996.
            const float target = x < 1.0f ? 1.0f : std::min (x, (float) (n - 4));
            // The state starts at 0, so the first wet sample jumps straight to the target instead
            // of gliding up from zero.
            if (smoothedDelaySamples < 1.0f)
                smoothedDelaySamples = target;
            smoothedDelaySamples += (target - smoothedDelaySamples) * (1.0f - expf (-31.415901f / sr));
            const float tapL = read (bufferL, smoothedDelaySamples);
            const float tapR = read (bufferR, smoothedDelaySamples);
            // The feedback goes through a one-pole low-pass before it is written back into the
            // line.
            const float f = 1.0f - expf (-50265.44f / sr);
            feedbackStateL += (tapL * feedback - feedbackStateL) * f;
            feedbackStateR += (tapR * feedback - feedbackStateR) * f;
            bufferL[(size_t) writeIndex] = left + feedbackStateL;
            bufferR[(size_t) writeIndex] = right + feedbackStateR;
            left = (1.0f - mix) * left + tapL * mix;
            right = (1.0f - mix) * right + tapR * mix;
        }

        writeIndex = (writeIndex + 1) % n;
    }
};

struct LiteralReverb
{
    float lines[8][8192] {};
    int lineLength[8] {}, lineWriteIndex[8] {};
    float dampState[8] {};
    float allpass[4][512] {};
    int allpassLength[4] {}, allpassIndex[4] {};
    double modPhase = 0.0;
    float preDelayL[4800] {}, preDelayR[4800] {};
    int preDelayLength = 0, preDelayIndex = 0;
    float damping = 0.5f, decaySeconds = 2.0f;
    double sampleRate = 44100.0;

    void prepare (double sr)
    {
        static constexpr int lineBase[8] { 1087, 1283, 1481, 1699, 1907, 2111, 2293, 2503 };
        static constexpr int allpassBase[4] { 131, 173, 211, 263 };
        sampleRate = sr;
        reset();
        const double a = sr / 44100.0;
        for (int i = 0; i < 8; ++i)
            lineLength[i] = std::clamp ((int) (a * lineBase[i]), 1, 8191);
        for (int k = 0; k < 4; ++k)
            allpassLength[k] = std::clamp ((int) (a * allpassBase[k]), 1, 511);
        preDelayLength = std::clamp ((int) (sr * 0.025), 1, 4799);
    }

    void reset()
    {
        std::fill (&lines[0][0], &lines[0][0] + 8 * 8192, 0.0f);
        std::fill (&allpass[0][0], &allpass[0][0] + 4 * 512, 0.0f);
        std::fill (preDelayL, preDelayL + 4800, 0.0f);
        std::fill (preDelayR, preDelayR + 4800, 0.0f);
        for (int i = 0; i < 8; ++i)
            lineWriteIndex[i] = 0, dampState[i] = 0.0f;
        for (int k = 0; k < 4; ++k)
            allpassIndex[k] = 0;
        preDelayIndex = 0;
        modPhase = 0.0;
    }

    // Independent of prepare. A size of 1 gives a decay time of 5 s, and damping is scaled down to
    // at most 0.7 of the value given.
    void setParameters (float size, float newDamping)
    {
        damping = newDamping * 0.7f;
        decaySeconds = size * 4.7f + 0.3f;
    }

    void process (float& left, float& right)
    {
        // The oldest pre-delay sample is read before its slot is overwritten, so the delay is
        // exactly preDelayLength samples. Both channels are then summed to mono.
        const int p = preDelayIndex;
        const float dl = preDelayL[p], dr = preDelayR[p];
        preDelayL[p] = left;
        preDelayR[p] = right;
        preDelayIndex = (p + 1) % preDelayLength;
        float x = (dr + dl) * 0.5f;

        for (int k = 0; k < 4; ++k)
        {
            const int j = allpassIndex[k];
            // The slot after the write index holds the oldest sample, so each allpass delays by
            // exactly its length, with a gain of 0.5.
            const float d = allpass[k][(j + 1) % allpassLength[k]];
            const float w = x - 0.5f * d;
            allpass[k][j] = w;
            allpassIndex[k] = (j + 1) % allpassLength[k];
            x = 0.5f * w + d;
        }

        const float in = x * 0.125f;
        float v[8];

        for (int i = 0; i < 8; ++i)
        {
            int D = lineLength[i];
            if (i < 2)
            {
                const float s = (float) sin (i * 3.14159265 + modPhase);
                D = std::clamp (D - (int) std::trunc (s * -8.0f), 1, 8191);
            }
            // Adding 8192 before masking keeps the index non-negative. The mask wraps it because
            // 8192 is a power of two.
            const float tap = lines[i][(lineWriteIndex[i] - D + 8192) & 8191];
            // A one-pole low-pass on each line's tap. Damping 0 passes the tap unchanged.
            dampState[i] += (tap - dampState[i]) * (1.0f - damping);
            // This gain makes a signal circulating through D samples fall to 0.001 after
            // decaySeconds. With D = 1087, 44.1 kHz and a 2 s decay, it is 0.001^0.01232 ≈ 0.918.
            v[i] = dampState[i] * powf (0.001f, (float) D / ((float) sampleRate * decaySeconds));
        }

        // Three in-place butterfly stages (h = 4, 2, 1), each scaled by 1/√2. Together they apply
        // an orthonormal 8×8 Hadamard mix, so the feedback neither gains nor loses energy.
        for (int h = 4; h >= 1; h /= 2)
            for (int b = 0; b < 8; b += 2 * h)
                for (int j = b; j < b + h; ++j)
                {
                    const float a = v[j], c = v[j + h];
                    v[j] = (a + c) * 0.70710677f;
                    v[j + h] = (a - c) * 0.70710677f;
                }

        for (int i = 0; i < 8; ++i)
        {
            // The clamp to ±4 holds every line's contents within a fixed range.
            lines[i][lineWriteIndex[i]] = std::clamp (in + v[i], -4.0f, 4.0f);
            lineWriteIndex[i] = (lineWriteIndex[i] + 1) & 8191;
        }

        // Even-numbered lines go to the left channel and odd-numbered lines to the right.
        left = (v[0] + v[2] + v[4] + v[6]) * 0.5f;
        right = (v[1] + v[3] + v[5] + v[7]) * 0.5f;

        modPhase += 4.39822971502571 / sampleRate;
        if (modPhase >= 2.0 * M_PI)
            modPhase -= 2.0 * M_PI;
    }
};
} // namespace zevratest
