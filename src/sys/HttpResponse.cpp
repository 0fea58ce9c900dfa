/*
 * Looks up response headers by the name rule of HttpHeaders.
 */
#include "sys/HttpResponse.h"

#include "sys/HttpHeaders.h"

namespace sys {

std::string HttpResponse::header(const std::string& name) const { return HttpHeaders::find(headers, name); }

}  // namespace sys
