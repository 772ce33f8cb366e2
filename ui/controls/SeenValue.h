#pragma once

// What a control last looked at of a value it draws without a listener of its own, so that a poll repaints it
// only when the value has moved.

template <typename ValueType>
struct SeenValue
{
    ValueType value {};

    // True when the value differs from the one seen last, which it then replaces.
    bool update (const ValueType& now)
    {
        if (now == value)
            return false;

        value = now;
        return true;
    }
};
