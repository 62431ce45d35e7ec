// The values of every bound row of a configuration table, put back when the
// snapshot ends: a test that reads a configuration file into the variables
// (or sets them) leaves them as it found them for the tests after it.
// Depends on: the configuration table (m_config.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "m_config.h"

class ConfigSnapshot
{
  public:
    ConfigSnapshot(default_t *rows, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            default_t &row = rows[i];
            if (!row.bound || row.location == nullptr || row.type == DEFAULT_SECTION)
            {
                continue;
            }
            saved_t saved = {&row, row.untranslated, row.translated, 0, std::nullopt};
            if (row.type == DEFAULT_STRING)
            {
                const char *text = *static_cast<char **>(row.location);
                if (text != nullptr)
                {
                    saved.text = text;
                }
            }
            else
            {
                memcpy(&saved.word, row.location, sizeof(saved.word));
            }
            saved_.push_back(saved);
        }
    }
    ~ConfigSnapshot()
    {
        for (const saved_t &saved : saved_)
        {
            default_t &row = *saved.row;
            row.untranslated = saved.untranslated;
            row.translated = saved.translated;
            if (row.type != DEFAULT_STRING)
            {
                memcpy(row.location, &saved.word, sizeof(saved.word));
            }
            else if (saved.text)
            {
                M_SetStringVariable(static_cast<char **>(row.location), saved.text->c_str());
            }
            else
            {
                *static_cast<char **>(row.location) = nullptr;
            }
        }
    }
    ConfigSnapshot(const ConfigSnapshot &) = delete;
    ConfigSnapshot &operator=(const ConfigSnapshot &) = delete;

  private:
    struct saved_t
    {
        default_t *row;
        int32_t untranslated;
        int32_t translated;
        uint32_t word;  // an int32 or float row's four bytes
        std::optional<std::string> text;
    };
    std::vector<saved_t> saved_;
};
