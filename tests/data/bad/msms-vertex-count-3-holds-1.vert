# MSMS solvent excluded surface vertices (the count line states 3, one vertex follows)
#vertex #sphere density probe_r
      3       1  3.00  1.50
    0.500     0.250     0.000     0.000     0.000     1.000       0       1  2
