// LeitorPortasWindows on the machine: the registry's serial-port map and
// SetupAPI's Ports class. Only keys and properties are read; no port is opened.
#include "LeitorPortasWindows.h"

#include <wx/msw/wrapwin.h>
// initguid.h before devguid.h: the Ports class GUID is then defined here
// rather than only declared.
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

namespace {

std::string Utf8(const wchar_t* texto, size_t tamanho) {
  if (tamanho == 0) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, texto, static_cast<int>(tamanho), nullptr, 0,
                                    nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) {
    WideCharToMultiByte(CP_UTF8, 0, texto, static_cast<int>(tamanho), &utf8[0], n, nullptr,
                        nullptr);
  }
  return utf8;
}

// A REG_SZ of `bytes` bytes, which need not end in a null.
std::string TextoRegistro(const wchar_t* texto, DWORD bytes) {
  size_t n = bytes / sizeof(wchar_t);
  while (n > 0 && texto[n - 1] == L'\0') --n;
  return Utf8(texto, n);
}

// The string value `nome` of the open key `chave`; empty when it has none.
std::string ValorTexto(HKEY chave, const wchar_t* nome) {
  wchar_t valor[256];
  DWORD bytes = sizeof valor, tipo = 0;
  if (RegQueryValueExW(chave, nome, nullptr, &tipo, reinterpret_cast<BYTE*>(valor), &bytes) !=
          ERROR_SUCCESS ||
      tipo != REG_SZ) {
    return std::string();
  }
  return TextoRegistro(valor, bytes);
}

// A text property of a device; empty when it has none.
std::string Propriedade(HDEVINFO conjunto, SP_DEVINFO_DATA* dados, DWORD propriedade) {
  wchar_t valor[512];
  DWORD tipo = 0, bytes = 0;
  if (!SetupDiGetDeviceRegistryPropertyW(conjunto, dados, propriedade, &tipo,
                                         reinterpret_cast<BYTE*>(valor), sizeof valor, &bytes) ||
      tipo != REG_SZ) {
    return std::string();
  }
  return TextoRegistro(valor, bytes);
}

class LeitorDoSistema : public LeitorPortasWindows {
 public:
  std::vector<Mapeamento> Mapa() const override {
    std::vector<Mapeamento> mapa;
    HKEY chave;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &chave) != ERROR_SUCCESS) {
      return mapa;
    }
    for (DWORD i = 0;; ++i) {
      wchar_t nome[256], valor[256];
      DWORD tamanhoNome = 256, bytes = sizeof valor, tipo = 0;
      const LONG r = RegEnumValueW(chave, i, nome, &tamanhoNome, nullptr, &tipo,
                                   reinterpret_cast<BYTE*>(valor), &bytes);
      if (r == ERROR_NO_MORE_ITEMS) break;
      if (r != ERROR_SUCCESS || tipo != REG_SZ) continue;
      mapa.push_back({Utf8(nome, tamanhoNome), TextoRegistro(valor, bytes)});
    }
    RegCloseKey(chave);
    return mapa;
  }

  std::vector<Dispositivo> Dispositivos() const override {
    std::vector<Dispositivo> dispositivos;
    const HDEVINFO conjunto = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr,
                                                   DIGCF_PRESENT);
    if (conjunto == INVALID_HANDLE_VALUE) return dispositivos;
    SP_DEVINFO_DATA dados = {};
    dados.cbSize = sizeof dados;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(conjunto, i, &dados); ++i) {
      // The port's name lives in the device's hardware key, not among its
      // properties.
      const HKEY chave =
          SetupDiOpenDevRegKey(conjunto, &dados, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
      if (chave == INVALID_HANDLE_VALUE) continue;
      Dispositivo d;
      d.porta = ValorTexto(chave, L"PortName");
      RegCloseKey(chave);
      d.nomeAmigavel = Propriedade(conjunto, &dados, SPDRP_FRIENDLYNAME);
      d.descricao = Propriedade(conjunto, &dados, SPDRP_DEVICEDESC);
      d.fabricante = Propriedade(conjunto, &dados, SPDRP_MFG);
      if (!d.porta.empty()) dispositivos.push_back(d);
    }
    SetupDiDestroyDeviceInfoList(conjunto);
    return dispositivos;
  }
};

}  // namespace

std::unique_ptr<LeitorPortasWindows> LeitorPortasWindows::DoSistema() {
  return std::unique_ptr<LeitorPortasWindows>(new LeitorDoSistema);
}
