// Sets one text value of the current user in the registry store ($QUORVALE_REGISTRY), for the
// end-to-end checks to start the program as a user who has set it: qvRegistrySet KEY NAME TEXT.
#include "registry/RegistryStore.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: qvRegistrySet KEY NAME TEXT\n");
        return 2;
    }
    registry::RegistryKey key;
    int32_t status = registry::RegistryKey::create(registry::CurrentUser, QString::fromLocal8Bit(argv[1]), key);
    if (status == registry::Ok)
        status = key.setValue(QString::fromLocal8Bit(argv[2]), registry::StringType,
                              registry::stringData(QString::fromLocal8Bit(argv[3])));
    registry::closeStore();
    if (status != registry::Ok) {
        std::fprintf(stderr, "qvRegistrySet: %s\n", qPrintable(registry::statusText(status)));
        return 1;
    }
    return 0;
}
