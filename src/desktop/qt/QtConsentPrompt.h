/*
 * Consent prompt drawn as a Qt message box and awaited.
 */
#pragma once

#include "desktop/ConsentPrompt.h"

class QtConsentPrompt : public ConsentPrompt {
public:
    QCoro::Task<bool> ask() override;
};
