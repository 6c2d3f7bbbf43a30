#pragma once

#include <string>

// A device key carried from GetPrefs to StartPrefs. It has no conversion to text, no stream
// operator and no debug output: the only way to its value is reveal(), used where the
// preferences are written back for the engine.
class SecretText {
public:
    explicit SecretText(std::string value) : m_value(std::move(value)) {}
    const std::string& reveal() const { return m_value; }

private:
    std::string m_value;
};
