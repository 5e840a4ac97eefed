// The Collection's errors, raised from one place.
#include "vb/Collection.h"

#include "com/ComError.h"

namespace vb {

void raiseCollectionError(int32_t number)
{
    throw com::ComError(number);
}

} // namespace vb
