#!/bin/sh
# Makes the certificates of the online tests in folder $1: two CAs ("ca" and
# "other-ca"), a server certificate for 127.0.0.1/localhost from each
# ("server", "other-server") and one from "ca" for another host name ("wrong-host").
set -eu
cd "$1"
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1.key" 2>/dev/null; }
# Wine 8.0 checks a certificate's ECDSA signature wrongly when its r or s is
# a number of fewer than 32 bytes (about one signature in 64): the Windows
# program under Wine then calls a sound certificate invalid
# (CertGetCertificateChain's error 0x8). DER writes such a number in 32 bytes
# too when its top bit is set (a 0 byte first), so the numbers' own hex
# digits are counted, not their encoded length: every certificate here is
# signed again until both numbers are 64 digits long.
full_length_signature() {
  local at
  at="$(openssl asn1parse -in "$1" | awk -F: '/BIT STRING/ { at = $1 } END { print at + 0 }')"
  ! openssl asn1parse -in "$1" -strparse "$at" |
    awk -F: '/prim: INTEGER/ { digits = $NF; sub(/^(00)+/, "", digits); if (length(digits) < 64) short = 1 }
             END { exit !short }'
}
ca() {
  key "$1"
  until openssl req -x509 -new -key "$1.key" -out "$1.pem" -days 2 -subj "/CN=Pomi test $1" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" &&
    full_length_signature "$1.pem"; do :; done
}
server() {  # name ca subject-alt-names
  key "$1"
  openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=$1"
  printf 'basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' "$3" > "$1.ext"
  until openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -out "$1.pem" -days 2 \
    -extfile "$1.ext" 2>/dev/null && full_length_signature "$1.pem"; do :; done
}
ca ca
ca other-ca
server server ca "IP:127.0.0.1,DNS:localhost"
server other-server other-ca "IP:127.0.0.1,DNS:localhost"
server wrong-host ca "DNS:wrong.example"
