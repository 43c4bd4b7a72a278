#!/bin/sh
# Makes the certificates of the online tests in folder $1: two CAs ("ca" and
# "other-ca"), a server certificate for 127.0.0.1/localhost from each
# ("server", "other-server") and one from "ca" for another host name ("wrong-host").
set -eu
cd "$1"
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1.key" 2>/dev/null; }
ca() {
  key "$1"
  openssl req -x509 -new -key "$1.key" -out "$1.pem" -days 2 -subj "/CN=Pomi test $1" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
}
server() {  # name ca subject-alt-names
  key "$1"
  openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=$1"
  printf 'basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' "$3" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -out "$1.pem" -days 2 \
    -extfile "$1.ext" 2>/dev/null
}
ca ca
ca other-ca
server server ca "IP:127.0.0.1,DNS:localhost"
server other-server other-ca "IP:127.0.0.1,DNS:localhost"
server wrong-host ca "DNS:wrong.example"
