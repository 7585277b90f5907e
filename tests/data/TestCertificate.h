#pragma once
// A self-signed certificate for 127.0.0.1, made for these tests only: a client that checks
// certificates must refuse it.
namespace testcert {

inline constexpr const char* kCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUPO4l9iVYHxC+SEDOoOwhYL1j4ZwwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMzA5Mzc1OFoYDzIxMjYxMTI5
MDkzNzU4WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATYf9F4Fzl1e4wZbtc7yVsf4YAcd3fpWf9WIGwtQxAVWtopvXGHYZXV
LDdK17BvNfAfE3bU3NWfYdH34mIRMjnJo2QwYjAdBgNVHQ4EFgQU47qYFyeDNqE9
8FFgDz7rhUTS3sgwHwYDVR0jBBgwFoAU47qYFyeDNqE98FFgDz7rhUTS3sgwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IQD8kS0XIaBr1fbj7hzdSogw/ns7lD9/utaUZoIjk8lM+wIgBYKOTqtHNGa39uzu
NC2fEIZ1h77sc7XuI0EVNWrlNk4=
-----END CERTIFICATE-----
)";

inline constexpr const char* kKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg6lqx5LbOVUpkTmro
VublkGRW4qbGqSHCY7YAyUG8hlWhRANCAATYf9F4Fzl1e4wZbtc7yVsf4YAcd3fp
Wf9WIGwtQxAVWtopvXGHYZXVLDdK17BvNfAfE3bU3NWfYdH34mIRMjnJ
-----END PRIVATE KEY-----
)";

}  // namespace testcert
