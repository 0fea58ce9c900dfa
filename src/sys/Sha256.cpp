#include "sys/Sha256.h"

#include <glib.h>

namespace sys {

// GLib comes with pango already; its checksum is the one use of it here.
std::string sha256Hex(std::string_view bytes) {
    gchar* digest = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()),
                                                bytes.size());
    std::string hex = digest ? digest : "";
    g_free(digest);
    return hex;
}

}  // namespace sys
