// Faults in the records of lumps, told once per lump. See w_faults.h.

#include "w_faults.h"

#include <cstdio>
#include <vector>

namespace
{

// Faults gather in noted, one entry per lump and one record per kind, until W_ReportFaults prints
// and empties the list. W_WarnFault builds a one-fault entry of its own and prints it through the
// same TellFaults, leaving the list alone.
struct fault_t
{
    std::string kind;
    std::string first;
    int count;
};

struct lump_faults_t
{
    lumpindex_t lump;
    std::vector<fault_t> faults;
};

std::vector<lump_faults_t> noted;

}  // namespace

void W_NoteFault(lumpindex_t lump, const std::string &kind, const std::string &instance)
{
    lump_faults_t *entry = nullptr;
    for (lump_faults_t &e : noted)
    {
        entry = e.lump == lump ? &e : entry;
    }
    if (entry == nullptr)
    {
        noted.push_back({lump, {}});
        // Taken after push_back, which may move the elements; noted must not grow while entry is
        // in use.
        entry = &noted.back();
    }
    for (fault_t &fault : entry->faults)
    {
        if (fault.kind == kind)
        {
            // The new instance is dropped, so first stays the earliest one met.
            ++fault.count;
            return;
        }
    }
    entry->faults.push_back({kind, instance, 1});
}

// The line of a lump's faults, once per lump while the files are loaded.
static void TellFaults(const char *who, const char *where, const lump_faults_t &entry)
{
    // Reports and single warnings share the key "records", so a lump told by one is passed over by
    // the other.
    if (!W_FirstWarning(entry.lump, "records"))
    {
        return;
    }
    std::string text;
    for (const fault_t &fault : entry.faults)
    {
        text += (text.empty() ? "" : "; ") + fault.kind + " (" + fault.first;
        // count includes the instance already printed: 3 gives "and 2 more".
        if (fault.count > 1)
        {
            text += ", and " + std::to_string(fault.count - 1) + " more";
        }
        text += ")";
    }
    // As unsigned, a negative lump becomes huge, so one comparison catches both ends of the range.
    if (static_cast<uint32_t>(entry.lump) >= static_cast<uint32_t>(numlumps))
    {
        // No lump to name (records made without a file).
        fprintf(stderr, "%s: %s.\n", who, text.c_str());
        return;
    }
    const std::string place = where != nullptr ? std::string(" (") + where + ")" : "";
    fprintf(stderr, "%s: %s%s: %s.\n", who, W_LumpLabel(entry.lump).c_str(), place.c_str(), text.c_str());
}

void W_ReportFaults(const char *who, const char *where)
{
    for (const lump_faults_t &entry : noted)
    {
        TellFaults(who, where, entry);
    }
    noted.clear();
}

void W_WarnFault(const char *who, lumpindex_t lump, const char *where, const std::string &kind,
                 const std::string &instance)
{
    TellFaults(who, where, {lump, {{kind, instance, 1}}});
}

std::string W_FaultName(const char *name, size_t max)
{
    std::string text;
    for (size_t i = 0; i < max && name[i] != '\0'; ++i)
    {
        // Unsigned keeps a byte such as 0xE9 from turning negative, so it prints as \xE9.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7f)
        {
            text += static_cast<char>(c);
        }
        else
        {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            text += escaped;
        }
    }
    return text;
}

void W_ForgetFaults()
{
    noted.clear();
}
