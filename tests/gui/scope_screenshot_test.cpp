// The scope dialog on screen: a two-channel sine reply is painted, the pixels
// of both panels are read back, and each trace must sit on the rows the
// mapping gives it, over a black field.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/spinbutt.h>
#include <wx/weakref.h>

#include "ProtocoloUPS.h"
#include "ScopeDlg.h"
#include "gui_pump.h"
#include "RespostaUPS.h"
#include "scope_apoio.h"

namespace {

using D = ScopeDlg;

const int kAmostras = 400;
const double kPi = 3.14159265358979323846;

// Raw samples of a sine of `amplitude` screen units and `periodos` periods over
// the reply, starting at `fase` radians.
std::vector<int> Seno(double amplitude, double periodos, double fase) {
  std::vector<int> amostras;
  for (int k = 0; k < kAmostras; ++k) {
    const double valor = amplitude * std::sin(2 * kPi * periodos * k / kAmostras + fase);
    amostras.push_back(static_cast<int>(std::lround(valor / D::kEscalaAmostra + D::kZeroAmostra)));
  }
  return amostras;
}

// The host's pixels as the screen shows them.
wxImage Captura(wxWindow* janela) {
  const wxSize tamanho = janela->GetClientSize();
  wxBitmap bitmap(tamanho.GetWidth(), tamanho.GetHeight(), 24);
  {
    wxMemoryDC memoria(bitmap);
    wxClientDC tela(janela);
    memoria.Blit(0, 0, tamanho.GetWidth(), tamanho.GetHeight(), &tela, 0, 0);
  }
  return bitmap.ConvertToImage();
}

bool Amarelo(const wxImage& i, int x, int y) {
  return i.GetRed(x, y) > 100 && i.GetGreen(x, y) > 100 && i.GetBlue(x, y) < 60;
}
bool Ciano(const wxImage& i, int x, int y) {
  return i.GetRed(x, y) < 60 && i.GetGreen(x, y) > 100 && i.GetBlue(x, y) > 100;
}
bool Preto(const wxImage& i, int x, int y) {
  return i.GetRed(x, y) == 0 && i.GetGreen(x, y) == 0 && i.GetBlue(x, y) == 0;
}

// One trace as the panel should draw it: its row at every column.
struct Traco {
  std::vector<int> linhas;
  std::function<bool(const wxImage&, int, int)> cor;
  const char* nome;
};

Traco Esperado(const MathFunction& funcao, double offset, double escala, int w, int h,
               std::function<bool(const wxImage&, int, int)> cor, const char* nome) {
  Traco traco{{}, std::move(cor), nome};
  for (int coluna = 0; coluna < w; ++coluna) {
    const double x = wxScopePanel::Abscissa(coluna, 400, 0, w);
    traco.linhas.push_back(wxScopePanel::Linha(funcao.Eval(x), offset, escala, h));
  }
  return traco;
}

// Rows `coluna` of `traco` may colour: the segments that meet there, with a
// pixel of slack.
std::pair<int, int> Faixa(const Traco& traco, int coluna) {
  int menor = traco.linhas[coluna], maior = traco.linhas[coluna];
  for (int vizinha : {coluna - 1, coluna + 1}) {
    if (vizinha < 0 || vizinha >= static_cast<int>(traco.linhas.size())) continue;
    menor = std::min(menor, traco.linhas[vizinha]);
    maior = std::max(maior, traco.linhas[vizinha]);
  }
  return {menor - 2, maior + 2};
}

// Whether column `coluna` of `traco` shows its colour within a pixel of its row.
bool NaLinha(const wxImage& imagem, const Traco& traco, int coluna) {
  const int linha = traco.linhas[coluna];
  for (int y = std::max(0, linha - 1); y <= std::min(imagem.GetHeight() - 1, linha + 1); ++y) {
    if (traco.cor(imagem, coluna, y)) return true;
  }
  return false;
}

// Checks every trace on its rows (columns where two traces come within four
// rows of each other are skipped: either may be on top), the absence of
// `ausente`, and black everywhere off the traces, the cross and the grid.
void ConfereImagem(const wxImage& imagem, const std::vector<Traco>& tracos,
                   const std::function<bool(const wxImage&, int, int)>& ausente) {
  const int w = imagem.GetWidth(), h = imagem.GetHeight();
  std::vector<bool> colunaDaGrade(w, false), linhaDaGrade(h, false);
  for (int k = 0; k <= 10; ++k) {
    colunaDaGrade[std::min(w - 1, k * w / 10)] = true;
    linhaDaGrade[std::min(h - 1, k * h / 10)] = true;
  }
  colunaDaGrade[w / 2] = linhaDaGrade[h / 2] = true;

  int foraDoLugar = 0, manchas = 0, presentes = 0;
  for (int coluna = 1; coluna < w - 1; ++coluna) {
    for (const Traco& t : tracos) {
      bool cruza = false;
      for (const Traco& outro : tracos) {
        if (&outro != &t && std::abs(outro.linhas[coluna] - t.linhas[coluna]) < 4) cruza = true;
      }
      if (cruza) continue;
      if (!NaLinha(imagem, t, coluna)) {
        ++foraDoLugar;
        ADD_FAILURE() << t.nome << " not at row " << t.linhas[coluna] << " of column " << coluna;
      }
    }
    for (int y = 0; y < h; ++y) {
      if (ausente(imagem, coluna, y)) ++presentes;
      bool noTraco = false;
      for (const Traco& t : tracos) {
        const std::pair<int, int> faixa = Faixa(t, coluna);
        if (y >= faixa.first && y <= faixa.second) noTraco = true;
      }
      if (!noTraco && !colunaDaGrade[coluna] && !linhaDaGrade[y] && !Preto(imagem, coluna, y)) {
        if (++manchas <= 5) ADD_FAILURE() << "pixel (" << coluna << ", " << y << ") is not black";
      }
    }
  }
  EXPECT_EQ(foraDoLugar, 0);
  EXPECT_EQ(manchas, 0);
  EXPECT_EQ(presentes, 0) << "pixels of a trace colour that has no trace here";
}

class ScopeScreenshotTest : public zqxtest::AssertsFalham {
 protected:
  void SetUp() override {
    AssertsFalham::SetUp();
    bytes_ = zqxtest::BytesDeAmostras(Seno(300, 2, 0), Seno(450, 1, kPi / 3));
    tabela1_ = std::make_unique<TabelaMath>(D::kEscalaAmostra, D::kZeroAmostra);
    tabela2_ = std::make_unique<TabelaMath>(D::kEscalaAmostra, D::kZeroAmostra);
    D::DecodificaTracos(bytes_.data(), static_cast<int>(bytes_.size()), *tabela1_, *tabela2_);
    dlg_ = new ScopeDlg(nullptr);
  }
  void TearDown() override {
    wxWeakRef<ScopeDlg> dialogo(dlg_);
    dlg_->Close();
    EXPECT_TRUE(zqxtest::PumpUntil([&dialogo] { return !dialogo; }, 10000));
    AssertsFalham::TearDown();
  }

  // Pumps until `host` shows `pronto`, then returns what it shows.
  wxImage Espera(wxWindow* host, const std::function<bool(const wxImage&)>& pronto) {
    wxImage imagem;
    zqxtest::PumpUntil(
        [&] {
          imagem = Captura(host);
          return pronto(imagem);
        },
        20000);
    return imagem;
  }

  std::vector<unsigned char> bytes_;
  std::unique_ptr<TabelaMath> tabela1_, tabela2_;
  ScopeDlg* dlg_ = nullptr;
};

TEST_F(ScopeScreenshotTest, TracesLandOnTheirRows) {
  RespostaUPS resposta(EST_RAWDATA_OK, bytes_.data(), static_cast<int>(bytes_.size()));
  dlg_->SetaResposta(&resposta);
  dlg_->Show();
  wxWindow* esquerdo = dlg_->FindWindow(D::ID_WXPANEL2);
  wxWindow* direito = dlg_->FindWindow(D::ID_WXPANEL3);
  const int w = esquerdo->GetClientSize().GetWidth(), h = esquerdo->GetClientSize().GetHeight();
  ASSERT_EQ(w, 294);
  ASSERT_EQ(h, 282);

  const Traco amarelo1 = Esperado(*tabela1_, 0, 600, w, h, Amarelo, "yellow trace");
  const Traco ciano = Esperado(*tabela2_, 0, 600, w, h, Ciano, "cyan trace");
  const wxImage imagem = Espera(esquerdo, [&](const wxImage& i) {
    return NaLinha(i, amarelo1, 10) && NaLinha(i, ciano, 10);
  });
  {
    SCOPED_TRACE("left panel");
    ConfereImagem(imagem, {amarelo1, ciano}, [](const wxImage&, int, int) { return false; });
  }

  // The right-hand panel shows the second table alone, in yellow, over the
  // full 16-bit range.
  const Traco amarelo2 = Esperado(*tabela2_, 16384, 32768, w, h, Amarelo, "yellow trace");
  const wxImage imagemDireita = Espera(direito, [&](const wxImage& i) {
    return NaLinha(i, amarelo2, 10);
  });
  {
    SCOPED_TRACE("right panel");
    ConfereImagem(imagemDireita, {amarelo2}, Ciano);
  }

  // A spin press moves the first trace up by a tenth of its scale and repaints
  // the whole panel: nothing of the old trace stays behind.
  wxSpinEvent subir(wxEVT_SPIN_UP, D::ID_WXSPINBUTTON4);
  dlg_->ProcessWindowEvent(subir);
  const Traco deslocado = Esperado(*tabela1_, 60, 600, w, h, Amarelo, "moved yellow trace");
  ASSERT_NE(deslocado.linhas[10], amarelo1.linhas[10]);
  const wxImage depois = Espera(esquerdo, [&](const wxImage& i) {
    return NaLinha(i, deslocado, 10) && !NaLinha(i, amarelo1, 10);
  });
  {
    SCOPED_TRACE("after OffsetUp1");
    ConfereImagem(depois, {deslocado, ciano}, [](const wxImage&, int, int) { return false; });
  }
}

}  // namespace
