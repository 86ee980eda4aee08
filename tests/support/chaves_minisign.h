// Two key pairs minisign -G made once, kept as text so a test signs and
// checks without running minisign (and so also on Windows): the public key
// kPublica with its secret key kSecreta, which has no password, and the
// public key of another pair, kOutraPublica, whose secret is not kept.
#ifndef ZQX_TESTS_CHAVES_MINISIGN_H
#define ZQX_TESTS_CHAVES_MINISIGN_H

#include <string>

namespace zqxtest {

const std::string kPublica =
    "untrusted comment: minisign public key C9982E0E9B5A2E47\n"
    "RWRHLlqbDi6YybBoSJo20MBjsxTIlE6qXligRs6iy49QEXxVOgMWhmr7\n";
const std::string kIdPublica = "C9982E0E9B5A2E47";
const std::string kOutraPublica =
    "untrusted comment: minisign public key 432B7F9D059702B4\n"
    "RWS0ApcFnX8rQ6U/ZdcDvCysYat7hVKqPJ0XOD9LbAGNcVxsrs9r39l8\n";
// The secret key of kPublica, kept without password (minisign 0.11 leaves
// its checksum zeros).
const std::string kSecreta =
    "untrusted comment: minisign encrypted secret key\n"
    "RWQAAEIyAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAARy5amw4umMnKg23IpK8Zn6"
    "mDtSRPz0DOHx3CV05TbHSMgp8H0mQ/yLBoSJo20MBjsxTIlE6qXligRs6iy49QEXxVOgMWhmr7AAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAA=\n";

}  // namespace zqxtest

#endif  // ZQX_TESTS_CHAVES_MINISIGN_H
