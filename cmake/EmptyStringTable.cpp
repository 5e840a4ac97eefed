// A component without texts still answers string-table lookups (with nothing).
#include "com/StringTable.h"

namespace {
const com::StringEntry entries[] = {{0, nullptr}};
}

const com::StringEntry* com::detail::componentStrings()
{
    return entries;
}

extern "C" __attribute__((visibility("default"))) const com::StringEntry* QvStringTable()
{
    return entries;
}
