# MSMS solvent excluded surface vertices
#vertex #sphere density probe_r
      3       1  3.00  1.50
    0.000     0.000     0.000     0.000     0.000     1.000       0       1  2
    2.000     0.000     0.000     0.000     0.000     1.000       0       1  2
    0.000     2.000     0.000     0.000     0.000     1.000       0       1  2
