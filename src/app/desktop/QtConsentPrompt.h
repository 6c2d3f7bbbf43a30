/*
 * Declares the Qt consent prompt, whose answer arrives asynchronously as a bool.
 */
#pragma once

#include "ConsentPrompt.h"

class QtConsentPrompt : public ConsentPrompt {
public:
    QCoro::Task<bool> ask() override;
};
